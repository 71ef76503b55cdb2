// What the library Ambrel exports: its classes, nothing else.
#pragma once

#define AMBREL_API __attribute__((visibility("default")))
