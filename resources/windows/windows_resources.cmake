# Build step: writes the resource script of Brevon.exe and its manifest.
# Usage: cmake -DICON=<brevon.ico> -DMANIFEST_IN=<brevon.manifest.in>
#              -DOUTPUT_DIR=<dir> -P windows_resources.cmake
#
# The script holds:
# - the icon images 30001..30008 (RT_ICON) in the icon file's order, and icon
#   group 1 (RT_GROUP_ICON) listing them. windres numbers the images of an
#   ICON statement 1, 2, ... itself, so both are written here as raw data of
#   their numeric resource types;
# - the version block (VERSIONINFO 1) from resources/version.txt;
# - the manifest (RT_MANIFEST 1), made from MANIFEST_IN.
# The script is read as UTF-8 (windres -c 65001).

cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/read_version.cmake")

set(first_icon_id 30001)
set(icon_group_id 1)

# Little-endian hex of a 16-bit value.
function(le16_hex value out)
  math(EXPR low "${value} & 255" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR high "(${value} >> 8) & 255" OUTPUT_FORMAT HEXADECIMAL)
  foreach(part low high)
    string(SUBSTRING "${${part}}" 2 -1 digits)
    string(LENGTH "${digits}" n)
    if(n LESS 2)
      set(digits "0${digits}")
    endif()
    string(APPEND hex "${digits}")
  endforeach()
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

# Reads the little-endian value of `bytes` bytes at byte `offset` of a hex string.
function(hex_value hex offset bytes out)
  set(value 0)
  math(EXPR last "${bytes} - 1")
  foreach(i RANGE ${last} 0 -1)
    math(EXPR at "(${offset} + ${i}) * 2")
    string(SUBSTRING "${hex}" ${at} 2 byte)
    math(EXPR value "(${value} << 8) + 0x${byte}")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# Raw data of an even number of bytes as the 16-bit words of a BEGIN ... END
# block, eight a line.
function(rc_words hex out)
  string(LENGTH "${hex}" n)
  math(EXPR odd "${n} % 4")
  if(NOT odd EQUAL 0)
    message(FATAL_ERROR "raw resource data must be a whole number of 16-bit words")
  endif()
  string(REGEX REPLACE "(..)(..)" "0x\\2\\1, " words "${hex}")
  string(REPEAT "0x...., " 8 line)
  string(REGEX REPLACE "(${line})" "\\1\n  " words "${words}")
  string(REPLACE ", \n" ",\n" words "${words}")
  string(REGEX REPLACE "[, \n]+$" "" words "${words}")
  set(${out} "  ${words}" PARENT_SCOPE)
endfunction()

# A text as an RC string literal: quotes doubled, backslashes escaped.
function(rc_string text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\"\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# --- The icon images and their group ----------------------------------------
file(READ "${ICON}" ico HEX)
hex_value("${ico}" 2 2 ico_type)
hex_value("${ico}" 4 2 image_count)
if(NOT ico_type EQUAL 1 OR image_count LESS 1)
  message(FATAL_ERROR "${ICON} is not an icon file")
endif()

set(rc "// Generated at build time from brevon.ico and version.txt by
// windows_resources.cmake; do not edit.

")
# The group directory: reserved, type 1 (icon), count; then one 14-byte
# entry per image: the icon file's entry with the image's resource number in
# place of its file offset.
le16_hex(${image_count} count_hex)
set(group "00000100${count_hex}")
math(EXPR last "${image_count} - 1")
foreach(i RANGE ${last})
  math(EXPR entry "6 + 16 * ${i}")
  hex_value("${ico}" "${entry} + 8" 4 size)
  hex_value("${ico}" "${entry} + 12" 4 offset)
  math(EXPR id "${first_icon_id} + ${i}")
  math(EXPR entry_at "${entry} * 2")
  string(SUBSTRING "${ico}" ${entry_at} 24 entry_head)
  le16_hex(${id} id_hex)
  string(APPEND group "${entry_head}${id_hex}")

  math(EXPR image_at "${offset} * 2")
  math(EXPR image_length "${size} * 2")
  string(SUBSTRING "${ico}" ${image_at} ${image_length} image)
  string(LENGTH "${image}" got)
  if(NOT got EQUAL image_length)
    message(FATAL_ERROR "${ICON}: image ${i} runs past the end of the file")
  endif()
  rc_words("${image}" words)
  math(EXPR number "${i} + 1")
  string(APPEND rc "// Icon image ${number} of brevon.ico (${size} bytes).
${id} 3
BEGIN
${words}
END

")
endforeach()
rc_words("${group}" words)
string(APPEND rc "// Icon group ${icon_group_id}: the images ${first_icon_id} and on, in the icon file's order.
${icon_group_id} 14
BEGIN
${words}
END

")

# --- The version block ------------------------------------------------------
list(FIND _brevon_version_SECTIONS "fixed" fixed)
list(FIND _brevon_version_SECTIONS "strings 040904B0" strings)
set(fixed_prefix _brevon_version_VALUE_${fixed})

# version.txt's names for the fixed fields, as the values Windows defines
# (VS_FF_*, VOS_*, VFT_*).
set(flags_none 0x0)
set(os_windows32 0x4)
set(type_application 0x1)
foreach(field IN ITEMS "FileFlags;flags" "FileOS;os" "FileType;type")
  list(GET field 0 key)
  list(GET field 1 kind)
  set(name "${${fixed_prefix}_${key}}")
  if(NOT DEFINED ${kind}_${name})
    message(FATAL_ERROR "version.txt: ${key}=${name} has no meaning in the Windows version block")
  endif()
  set(${kind} "${${kind}_${name}}")
endforeach()
string(REPLACE "." "," file_version "${${fixed_prefix}_FileVersion}")
string(REPLACE "." "," product_version "${${fixed_prefix}_ProductVersion}")

set(values "")
foreach(key IN LISTS _brevon_version_KEYS_${strings})
  rc_string("${_brevon_version_VALUE_${strings}_${key}}" value)
  string(APPEND values "      VALUE \"${key}\", ${value}\n")
endforeach()

string(APPEND rc "1 VERSIONINFO
FILEVERSION ${file_version}
PRODUCTVERSION ${product_version}
FILEFLAGSMASK 0x3f
FILEFLAGS ${flags}
FILEOS ${os}
FILETYPE ${type}
FILESUBTYPE 0x0
BEGIN
  BLOCK \"StringFileInfo\"
  BEGIN
    // US English (0x0409) in UTF-16 (code page 1200, 0x04B0).
    BLOCK \"040904B0\"
    BEGIN
${values}    END
  END
  BLOCK \"VarFileInfo\"
  BEGIN
    VALUE \"Translation\", 0x0409, 0x04B0
  END
END

")

# --- The manifest -----------------------------------------------------------
set(BREVON_DESCRIPTION "${_brevon_version_VALUE_${strings}_FileDescription}")
configure_file("${MANIFEST_IN}" "${OUTPUT_DIR}/brevon.manifest" @ONLY)
rc_string("${OUTPUT_DIR}/brevon.manifest" manifest_path)
string(APPEND rc "// The application manifest (RT_MANIFEST, the one the loader reads at start).
1 24 ${manifest_path}
")

file(WRITE "${OUTPUT_DIR}/brevon.rc.new" "${rc}")
file(COPY_FILE "${OUTPUT_DIR}/brevon.rc.new" "${OUTPUT_DIR}/brevon.rc" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT_DIR}/brevon.rc.new")
