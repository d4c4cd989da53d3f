# qv_add_test(NAME name SOURCES ... LIBS ... [TIMEOUT seconds])
# One GoogleTest executable; its cases are registered with CTest one by one.
# The shared test main gives every test process the offscreen Qt platform
# and a private temporary HOME/XDG tree, so no test touches the developer's
# own settings.
function(qv_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} qv_test_main GTest::gtest GTest::gmock)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()
