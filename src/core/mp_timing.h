// Stop-watch, time stamps, single-precision maths helpers and disk space.
#pragma once

// Core start calls this before it applies the start values and builds the tables.
void MP_UI_StartTimer();
double MP_UI_StopTimer();
double MP_UI_GetTimeStamp();
double MP_UI_GetElapsedMs(double timeStamp);

float MP_fabs(float x);
float MP_log(float x);
float MP_log2(float x);
float MP_logb(float a, float b);
float MP_exp(float x);
float MP_sqrt(float x);
float MP_pow(float base, float exponent);
float MP_fmin(float a, float b);
float MP_fmax(float a, float b);
// Takes ints: a float argument loses its fraction on the way in, so 2.9f arrives as 2.
int MP_min(int a, int b);
int MP_max(int a, int b);
float MP_sign(float x);
float MP_clamp(float a, float lo, float hi);
int MP_clampInt(int a, int lo, int hi);
struct MP_Float3 { float x, y, z; };
// The pointer is not const, so the signature gives no promise that v stays unchanged.
MP_Float3 MP_normalize3(float* v);

void MP_UI_GetDiskSpaceGB(const char* path, double* totalGB, double* freeGB);
