// The translation unit that compiles the standard headers' shared precompiled header; the
// program host of that header needs a main to link.
int main() { return 0; }
