// Conversion of a texture slot's 16-bit RGB texels to 8-bit RGB.
#pragma once

// 16-bit RGB texels (6 bytes each) to 8-bit RGB (3 bytes): each channel keeps
// its high byte. Split into row bands on the worker pool and awaited.
void MP_UI_TextureToRGB24(const unsigned char* source, unsigned char* destination, int width, int height);
