# cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DNAME=<symbol> -P EmbedFile.cmake
# Writes <file.cpp> holding the bytes of <file> as `NAME` and `NAMESize`.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}"
  "// Generated from ${NAME}'s source file; do not edit.\n"
  "#include \"imagetool/window/LogoData.h\"\n"
  "namespace luma::imagetool {\n"
  "const unsigned char ${NAME}[] = {\n${bytes}\n};\n"
  "const int ${NAME}Size = ${size};\n"
  "}\n")
