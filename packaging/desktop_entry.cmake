# Run at install time (cmake --install, whatever --prefix it is given): the
# desktop entry, with Exec naming the installed program by its full path so
# that a menu starts it whatever PATH holds (/usr/games, ~/.local/bin).
# Set before: keltar_entry (the source file), keltar_bindir and
# keltar_applications (under the prefix unless absolute).
foreach(var keltar_bindir keltar_applications)
  if(NOT IS_ABSOLUTE "${${var}}")
    set(${var} "${CMAKE_INSTALL_PREFIX}/${${var}}")
  endif()
endforeach()
file(STRINGS "${keltar_entry}" lines)
set(entry "")
foreach(line IN LISTS lines)
  if(line STREQUAL "Exec=keltar")
    set(line "Exec=${keltar_bindir}/keltar")
  endif()
  string(APPEND entry "${line}\n")
endforeach()
get_filename_component(name "${keltar_entry}" NAME)
set(to "$ENV{DESTDIR}${keltar_applications}/${name}")
message(STATUS "Installing: ${to}")
file(WRITE "${to}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${keltar_applications}/${name}")
