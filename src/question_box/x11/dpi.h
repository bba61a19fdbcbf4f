// The dpi that other clients give the question box, checked before the box takes it.
#pragma once

// The range of dpi that a screen can have. Anything else (nan, inf, zero, a
// negative or a huge value) is a mistake or an attack on the box, which
// would draw itself too small to read, larger than any screen, or not at all.
constexpr double lowestDpi = 24.0;
constexpr double highestDpi = 960.0;

// The dpi where it is finite and in range; 0, for unset, otherwise.
double saneDpi(double dpi);

// A resource's value as a dpi ("96", "192.5"), read the same in every
// locale; 0 where it is no number or not sane.
double dpiValue(const char* value);
