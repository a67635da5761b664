# The version check is tested against a small web server on loopback, written with QtNetwork.
find_package(Qt6 REQUIRED COMPONENTS Network)
if(TARGET Test_Version_Check)
  target_link_libraries(Test_Version_Check PRIVATE Qt6::Network)
endif()

# The walk through the whole product starts the stand-in updater of the device tests.
if(TARGET Test_End_To_End AND TARGET Stand_In_Updater)
  add_dependencies(Test_End_To_End Stand_In_Updater)
  target_compile_definitions(Test_End_To_End PRIVATE
    STAND_IN_UPDATER="$<TARGET_FILE:Stand_In_Updater>")
endif()

# The one-program-per-folder test runs the real program as the first configurator, and the real
# fabricor-cli while the folder is held.
if(TARGET Test_Program_Lock AND TARGET Fabricor AND TARGET fabricor-cli)
  add_dependencies(Test_Program_Lock Fabricor fabricor-cli)
  target_compile_definitions(Test_Program_Lock PRIVATE FABRICOR_PROGRAM="$<TARGET_FILE:Fabricor>"
    FABRICOR_CLI="$<TARGET_FILE:fabricor-cli>")
endif()

# The installed-program test runs the real program, installs the whole build into a staging
# folder and makes the Debian package of it, so everything that is installed must be built first.
if(TARGET Test_Installed_Program)
  add_dependencies(Test_Installed_Program Fabricor fabricor-cli fab_icons fab_languages fab_docs)
  target_compile_definitions(Test_Installed_Program PRIVATE
    FABRICOR_PROGRAM="$<TARGET_FILE:Fabricor>"
    FAB_BUILD_DIR="${CMAKE_BINARY_DIR}"
    CMAKE_COMMAND="${CMAKE_COMMAND}"
    CPACK_COMMAND="${CMAKE_CPACK_COMMAND}")
endif()

# The fit of the texts is measured with the shipped languages where they are kept.
if(TARGET Test_Texts_Fit)
  target_compile_definitions(Test_Texts_Fit PRIVATE FAB_LANG_SOURCE_DIR="${PROJECT_SOURCE_DIR}/lang")
endif()
