// Parameter rows of the light, weather and structure operators.
#pragma once

#define KF_LT_FOCUS_LAYER_ROW 3
#define KF_LT_FOCUS_GEOMETRY_ROW 4
