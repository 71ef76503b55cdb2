// What the library Quarn exports: its classes, nothing else.
#pragma once

#define QUARN_API __attribute__((visibility("default")))
