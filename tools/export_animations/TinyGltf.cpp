// The one translation unit that holds the glTF reader and writer. Pictures
// are not part of the exported documents: the library target builds every
// user without image code (see tools/CMakeLists.txt).
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
