// stb_image.cpp: the one place the tests' PNG reader is compiled.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
