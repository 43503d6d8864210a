// Sine and cosine of a row of angles at once, for the per-pixel turns of the
// geometric operators (one turn angle per pixel, as a twist has it).
//
// The libm calls are exact to the last bit but are called one value at a
// time, and two of them per pixel cost more than the bilinear fetch they
// steer. This row version reduces each angle by quarter turns (a three-part
// pi/2, exact for |angle| below 8192) and evaluates short minimax
// polynomials on [-pi/4, pi/4]; the loop vectorises, and the error stays
// within 1.2e-7 of the libm value, a few ten-thousandths of a pixel at the
// corner of a large photograph. Angles beyond the reduction's range or not
// finite go through libm one by one, so the answer never turns into noise.
#pragma once

namespace kf::core {

// s[i] = sin(angle[i]) and c[i] = cos(angle[i]) for i < n.
void sinCosRow(const float* angle, float* s, float* c, int n);

}  // namespace kf::core
