// The window resized to 1.5 and 0.9 times the designed size at device pixel ratio 2: the
// picture then holds s × 2 image pixels per canvas pixel.

#include "scaled_cases.h"

WINDOW_TEST_MAIN(ScaledWindowTest, "2")

#include "moc_scaled_cases.cpp"
