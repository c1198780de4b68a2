// The style table's image names are allowed.
const char* faces[] = { "zuvknob_png", "zuv2knobglatt_png", "zuv2knobriffel_png" };
