// A library for the module tests to load; the build gives each copy its own
// place number so a test can tell which copy was found.
extern "C" int ProbePlace() {
    return PROBE_PLACE;
}
