# Fixture set-up for the install tests, run with cmake -P: a fresh temporary install
# (step=install) or a fresh package (step=package) in dir, made from the build in build.
file(REMOVE_RECURSE ${dir})
if(step STREQUAL "install")
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${build} --prefix ${dir} RESULT_VARIABLE result)
elseif(step STREQUAL "package")
  execute_process(COMMAND ${cpack} -G DEB -B ${dir} --config ${build}/CPackConfig.cmake
    RESULT_VARIABLE result)
else()
  message(FATAL_ERROR "unknown step '${step}'")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${step} into ${dir} failed: ${result}")
endif()
