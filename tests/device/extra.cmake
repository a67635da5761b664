# The stand-in updater that the update tests start in place of Ethernet_Update.exe, the echo probe
# that runs the system echo client as another user, and the command-line tool. Every device test
# knows where they are.
add_executable(Stand_In_Updater ${CMAKE_CURRENT_SOURCE_DIR}/device/Stand_In_Updater.cpp)
if(WIN32)
  # The tests copy it alone into a program folder: it carries its runtime with it.
  target_link_options(Stand_In_Updater PRIVATE -static)
endif()
add_executable(Echo_Probe ${CMAKE_CURRENT_SOURCE_DIR}/device/Echo_Probe.cpp)
target_link_libraries(Echo_Probe PRIVATE fab_device)

# The stand-in for a Windows updater, a Windows console program, when mingw-w64 is here to build it.
find_program(FAB_MINGW_GCC x86_64-w64-mingw32-gcc)
if(FAB_MINGW_GCC)
  set(windows_updater ${CMAKE_CURRENT_BINARY_DIR}/Stand_In_Windows_Updater.exe)
  add_custom_command(OUTPUT ${windows_updater}
    COMMAND ${FAB_MINGW_GCC} -O2 -Wall -Wextra -o ${windows_updater}
            ${CMAKE_CURRENT_SOURCE_DIR}/device/Stand_In_Windows_Updater.c
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/device/Stand_In_Windows_Updater.c
    COMMENT "Building the stand-in Windows updater with mingw-w64")
  add_custom_target(Stand_In_Windows_Updater DEPENDS ${windows_updater})
endif()

file(GLOB device_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/device/Test_*.cpp)
foreach(f ${device_tests})
  get_filename_component(name ${f} NAME_WE)
  if(NOT TARGET ${name})
    continue() # not built for this system
  endif()
  add_dependencies(${name} Stand_In_Updater Echo_Probe)
  target_compile_definitions(${name} PRIVATE
    STAND_IN_UPDATER="$<TARGET_FILE:Stand_In_Updater>"
    ECHO_PROBE="$<TARGET_FILE:Echo_Probe>")
  if(FAB_MINGW_GCC)
    add_dependencies(${name} Stand_In_Windows_Updater)
    target_compile_definitions(${name} PRIVATE STAND_IN_WINDOWS_UPDATER="${windows_updater}")
  endif()
  if(TARGET fabricor-cli)
    add_dependencies(${name} fabricor-cli)
    target_compile_definitions(${name} PRIVATE FABRICOR_CLI="$<TARGET_FILE:fabricor-cli>")
  endif()
endforeach()

# The update dialog's test queues input the way the desktop delivers it.
if(TARGET Test_Boot)
  target_link_libraries(Test_Boot PRIVATE Qt6::GuiPrivate)
endif()

# The budget of fabricor-cli is compared with the rules editor's.
if(TARGET Test_Fabricor_Cli)
  target_link_libraries(Test_Fabricor_Cli PRIVATE fab_rules_ui)
endif()
