# qv_add_test(NAME name SOURCES ... LIBS ... [TIMEOUT seconds] [X_DESKTOP] [LABELS label...])
# One GoogleTest executable; its cases are registered with CTest one by one.
# The shared test main gives every test process the offscreen Qt platform
# and a private temporary HOME/XDG tree, so no test touches the developer's
# own settings. X_DESKTOP: every case needs a real X server with a window
# manager and a tray host; the cases carry the label x_desktop, which
# scripts/test.sh runs on the desktop of scripts/x-desktop.sh. LABELS: more
# CTest labels for the cases, so a kind of test can be found (ctest -L).
function(qv_add_test)
  cmake_parse_arguments(T "X_DESKTOP" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} qv_test_main GTest::gtest GTest::gmock)
  # The test headers' precompiled copy (tests/support/TestPch.h); the
  # compiler warns (-Winvalid-pch, which CMake adds) when it cannot use it.
  # moc's file of a program without a Q_OBJECT is empty: loading the copy
  # would be all of its compile.
  if(TARGET qv_test_pch)
    target_precompile_headers(${T_NAME} REUSE_FROM qv_test_pch)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_autogen/mocs_compilation.cpp
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(labels ${T_LABELS})
  if(T_X_DESKTOP)
    list(APPEND labels x_desktop)
    target_link_libraries(${T_NAME} PRIVATE qv_x_desktop)
  endif()
  # A parallel run starts the cases that may take longest first (a program
  # given a long time to run is one that runs long), so none of them is left
  # to run alone at the end; CTest's own record of the times is not there
  # yet in a fresh build.
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT} COST ${T_TIMEOUT} LABELS "${labels}")
endfunction()
