// The window resized to 1.5 and 0.9 times the designed size.

#include "scaled_cases.h"

WINDOW_TEST_MAIN(ScaledWindowTest, nullptr)

#include "moc_scaled_cases.cpp"
