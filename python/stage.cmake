# Stages the package for its wheel (cmake -P): the Python files FILES and the shared libraries
# LIBRARIES copied into STAGE beside the extension module, a library that looks for others in
# the build's folder looking in its own instead, wherever the package is installed.
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${FILES} DESTINATION ${STAGE})
foreach(library IN LISTS LIBRARIES)
  get_filename_component(name ${library} NAME)
  file(COPY_FILE ${library} ${STAGE}/${name})
  unset(runpath)
  unset(rpath)
  file(READ_ELF ${STAGE}/${name} RUNPATH runpath RPATH rpath)
  if(runpath OR rpath)
    file(RPATH_SET FILE ${STAGE}/${name} NEW_RPATH "$ORIGIN")
  endif()
endforeach()
