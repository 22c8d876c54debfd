# Writes the stamp of a game folder: one line, the SHA-256 of every file's
# path and contents (the stamp itself left out). The installed player
# refreshes its user's copy of the default game when the stamps differ.
# Usage: cmake -DGAME_DIR=DIR -DSTAMP=FILE -P GameStamp.cmake
file(GLOB_RECURSE _files RELATIVE ${GAME_DIR} ${GAME_DIR}/*)
list(SORT _files)
get_filename_component(_stamp_name ${STAMP} NAME)
set(_all "")
foreach(f ${_files})
  if(NOT f STREQUAL _stamp_name)
    file(SHA256 ${GAME_DIR}/${f} _hash)
    string(APPEND _all "${f} ${_hash}\n")
  endif()
endforeach()
string(SHA256 _stamp "${_all}")
file(WRITE ${STAMP}.new "${_stamp}\n")
file(RENAME ${STAMP}.new ${STAMP})
