# The version check is tested against a small web server on loopback, written with QtNetwork.
find_package(Qt6 REQUIRED COMPONENTS Network)
if(TARGET Test_Version_Check)
  target_link_libraries(Test_Version_Check PRIVATE Qt6::Network)
endif()
