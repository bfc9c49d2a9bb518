# python3, for what the build writes from the sources (the pictures' table, code page 932's
# table, the game's face, the releases' texts): found here once for every CMake file, as the
# first python3 on PATH that has what those scripts import. fontTools is wanted unless the face
# comes cut already (MILFEDA_FACE_CUT): a pyenv's or a virtual environment's python3 ahead of
# the system's often lacks it. -DMILFEDA_PYTHON= names one instead.
include_guard(GLOBAL)
if(NOT MILFEDA_PYTHON)
  set(pythonImports "import encodings.cp932")
  if(NOT MILFEDA_FACE_CUT)
    string(APPEND pythonImports "; import fontTools.subset")
  endif()
  file(TO_CMAKE_PATH "$ENV{PATH}" pathFolders)
  foreach(folder IN LISTS pathFolders)
    if(EXISTS "${folder}/python3" AND NOT IS_DIRECTORY "${folder}/python3")
      execute_process(COMMAND "${folder}/python3" -c "${pythonImports}"
        RESULT_VARIABLE importResult OUTPUT_QUIET ERROR_QUIET)
      if(importResult EQUAL 0)
        set(MILFEDA_PYTHON "${folder}/python3" CACHE FILEPATH "The python3 the build runs")
        break()
      endif()
    endif()
  endforeach()
  if(NOT MILFEDA_PYTHON)
    message(FATAL_ERROR "no python3 on PATH runs \"${pythonImports}\" (Debian's python3 and "
      "python3-fonttools; scripts/setup.sh installs them): -DMILFEDA_PYTHON= names one that does")
  endif()
  message(STATUS "python3 for the build: ${MILFEDA_PYTHON}")
endif()
