; The smallest AVR program that ends a simavr run: interrupts off, then sleep.
        .text
        .global main
main:
        cli
        sleep
