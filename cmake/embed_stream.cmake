# Writes OUTPUT, a C++ source whose tools::BuiltinStream() returns the bytes of INPUT.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.part
  "#include \"tools/make/builtin_stream.h\"\n\nnamespace tools {\n\n"
  "namespace {\nconstexpr uint8_t kBytes[] = {\n${bytes}};\n}  // namespace\n\n"
  "std::vector<uint8_t> BuiltinStream() { return {kBytes, kBytes + sizeof kBytes}; }\n\n"
  "}  // namespace tools\n")
file(RENAME ${OUTPUT}.part ${OUTPUT})
