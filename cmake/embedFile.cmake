# Writes a C++ source that holds a file's bytes as an array, so the program carries the file
# itself (the window's icon). Run as a script at build time:
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DHEADER=<header to include> -DNAME=<array>
#         -P embedFile.cmake
# The header declares NAME (const unsigned char[]) and NAMESize (const std::size_t) in
# namespace platform.
foreach(setting INPUT OUTPUT HEADER NAME)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "embedFile.cmake: -D${setting}= is required")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
# Sixteen bytes a line, each as 0xNN.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
get_filename_component(inputName "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
  "// Made by cmake/embedFile.cmake from ${inputName}; not to be edited.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace platform {\n\n"
  "const unsigned char ${NAME}[] = {\n    ${bytes}\n};\n"
  "const std::size_t ${NAME}Size = ${size};\n\n"
  "}  // namespace platform\n")
