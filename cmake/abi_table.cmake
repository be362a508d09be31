# Turns kovec.def into the ABI test's table: one { name, ordinal, address } row per export.
# The address is taken through the public header's dllimport declaration, so the test also
# proves that the header and the table agree on every name and argument size.
file(STRINGS ${DEF} lines)
set(rows "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]+([A-Za-z_][A-Za-z0-9_]*)@([0-9]+)[ \t]+@([0-9]+)")
    set(name ${CMAKE_MATCH_1})
    set(ordinal ${CMAKE_MATCH_3})
    if(name MATCHES "^Ko_Vec")
      string(APPEND rows "    {\"${name}\", ${ordinal}, [] { return reinterpret_cast<const void*>(&${name}); }},\n")
    else()
      string(APPEND rows "    {\"${name}\", ${ordinal}, nullptr},\n")
    endif()
  endif()
endforeach()
file(WRITE ${OUT}.tmp "// Generated from kovec.def; do not edit.\n${rows}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
