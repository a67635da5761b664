# The shipped language files are checked where they are kept, in the source lang/ folder.
if(TARGET Test_Shipped_Languages)
  target_compile_definitions(Test_Shipped_Languages PRIVATE
    FAB_LANG_SOURCE_DIR="${PROJECT_SOURCE_DIR}/lang")
endif()
# Qt's own texts are checked on the buttons of a real message box.
if(TARGET Test_Qt_Translation)
  target_compile_definitions(Test_Qt_Translation PRIVATE
    FAB_LANG_SOURCE_DIR="${PROJECT_SOURCE_DIR}/lang")
  target_link_libraries(Test_Qt_Translation PRIVATE Qt6::Widgets)
endif()
