# The command-line tests run the real tool; the report's tests read the PDF back with pdftotext.
file(GLOB manage_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/manage/Test_*.cpp)
foreach(f ${manage_tests})
  get_filename_component(name ${f} NAME_WE)
  if(NOT TARGET ${name})
    continue() # not built for this system
  endif()
  if(TARGET fabricor-cli)
    add_dependencies(${name} fabricor-cli)
    target_compile_definitions(${name} PRIVATE FABRICOR_CLI="$<TARGET_FILE:fabricor-cli>")
  endif()
endforeach()
