#pragma once
// Saving the OpenGL frame as an image (the script function YOXAPI_SaveGLToImage).

#include <cstdint>
#include <string>
#include <vector>

// A 32-bit uncompressed BMP file (BITMAPFILEHEADER, BITMAPINFOHEADER, pixel rows as given,
// which BMP reads bottom-up) of width x height pixels in blue-green-red-alpha order.
std::vector<uint8_t> YOXMakeBMP32(const uint8_t* bgra, int width, int height);

// Reads the bound framebuffer inside a one-pixel border ((viewport width - 2) x
// (viewport height - 2) pixels from (1, 1)), turns RGBA into BGRA and writes it to path as
// a 32-bit BMP (temporary file, then rename). False without a current OpenGL context, for
// a viewport of 2 pixels or less, or when the file cannot be written.
bool YOXSaveGLToImage(const std::string& path);
