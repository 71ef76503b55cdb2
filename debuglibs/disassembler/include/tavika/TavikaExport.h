// What the library Tavika exports: its class, nothing else.
#pragma once

#define TAVIKA_API __attribute__((visibility("default")))
