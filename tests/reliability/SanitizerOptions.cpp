// AddressSanitizer holds freed memory back from reuse, up to its quarantine's size (256 MB
// unless told), to catch a use after free. The soak frees some half a megabyte a race, so a full
// quarantine would fill for hundreds of races and read as a leak in the resident memory the soak
// watches. A small one still catches a use soon after the free. Settings in ASAN_OPTIONS come
// after these and win.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=1"; }
