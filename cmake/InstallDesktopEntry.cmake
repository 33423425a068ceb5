# Writes the desktop menu entry for the prefix being installed to, with the
# program's absolute path in Exec (a desktop need not have the prefix's bin
# folder on its PATH). Run by `cmake --install` (CMAKE_INSTALL_PREFIX and
# KUVOLIA_DESKTOP_TEMPLATE set), or alone with -P and both given by -D.
set(program "${CMAKE_INSTALL_PREFIX}/bin/Kuvolia")
# Exec takes a quoted argument: ", `, $ and \ are escaped inside the quotes,
# and every \ is doubled again as in any string value of the entry.
set(quoted "${program}")
string(REPLACE "\\" "\\\\\\\\" quoted "${quoted}")
string(REPLACE "\"" "\\\\\"" quoted "${quoted}")
string(REPLACE "`" "\\\\`" quoted "${quoted}")
string(REPLACE "$" "\\\\$" quoted "${quoted}")
file(READ "${KUVOLIA_DESKTOP_TEMPLATE}" entry)
string(REPLACE "@KUVOLIA_EXEC@" "\"${quoted}\"" entry "${entry}")
set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/kuvolia.desktop")
message(STATUS "Installing: ${target}")
get_filename_component(folder "${target}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(WRITE "${target}" "${entry}")
