// A course piece read from any OBJ text: either a piece, or one line naming what is wrong.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "contentreader/ObjPiece.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const storage::Result<ObjPiece> piece = ReadObjPiece(text, "pieces/fuzz.obj");
    if (!piece) fuzz::ExpectOneLine(piece.ErrorMessage());
    return 0;
}
