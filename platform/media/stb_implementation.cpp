// The picture codecs' implementation for builds without the system's stb
// library (the browser build compiles it into the program).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
