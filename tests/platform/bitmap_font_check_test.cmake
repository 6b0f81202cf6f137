# The build-time check of the 8x8 bitmap font: the generator accepts Debian's
# 866_8x8.psf and refuses, naming the package, a file that is missing or is not a
# 256-glyph 8x8 PSF1 font.
#
#   cmake -DSCRIPT=cmake/BitmapFont.cmake -DGOOD=<866_8x8.psf> -DWORK=<dir> -P this file

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(expect_refused name psf)
  execute_process(COMMAND ${CMAKE_COMMAND} -DPSF=${psf} -DOUTPUT=${WORK}/${name}.cpp -P ${SCRIPT}
                  RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
  if(result EQUAL 0)
    message(FATAL_ERROR "${name}: accepted")
  endif()
  if(NOT error MATCHES "console-cyrillic")
    message(FATAL_ERROR "${name}: the message does not name the package:\n${error}")
  endif()
  if(EXISTS "${WORK}/${name}.cpp")
    message(FATAL_ERROR "${name}: a source was generated all the same")
  endif()
endfunction()

# Files without NUL bytes, which a CMake string cannot hold: the header bytes
# are 0x36 0x04, a mode, a height.
string(ASCII 54 4 2 8 psf1Header)
string(ASCII 54 4 3 8 psf1With512Glyphs)
string(ASCII 54 4 2 16 psf1EightBySixteen)
string(REPEAT "U" 2048 rows)

file(WRITE "${WORK}/empty.psf" "")
file(WRITE "${WORK}/short.psf" "6")
file(WRITE "${WORK}/magic.psf" "PSF2${rows}")
file(WRITE "${WORK}/glyphs512.psf" "${psf1With512Glyphs}${rows}${rows}")
file(WRITE "${WORK}/height16.psf" "${psf1EightBySixteen}${rows}${rows}")
file(WRITE "${WORK}/cut.psf" "${psf1Header}UUUUUUUU")

expect_refused(missing "${WORK}/no-such-font.psf")
expect_refused(directory "${WORK}")
expect_refused(empty "${WORK}/empty.psf")
expect_refused(short "${WORK}/short.psf")
expect_refused(magic "${WORK}/magic.psf")
expect_refused(glyphs512 "${WORK}/glyphs512.psf")
expect_refused(height16 "${WORK}/height16.psf")
expect_refused(cut "${WORK}/cut.psf")

# Debian's font: one line of eight rows for each of the 256 glyphs.
execute_process(COMMAND ${CMAKE_COMMAND} -DPSF=${GOOD} -DOUTPUT=${WORK}/good.cpp -P ${SCRIPT}
                RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the real font was refused:\n${error}")
endif()
file(STRINGS "${WORK}/good.cpp" glyphLines REGEX "^    0x.*, +// 0x[0-9a-f]+$")
list(LENGTH glyphLines count)
if(NOT count EQUAL 256)
  message(FATAL_ERROR "the generated source has ${count} glyph lines, not 256")
endif()
