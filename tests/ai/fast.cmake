# Cross-checks of the fast path against the plain evaluation, listing and search.
add_executable(ai_crosscheck_test ${CMAKE_CURRENT_LIST_DIR}/ai_crosscheck_test.cpp)
target_link_libraries(ai_crosscheck_test PRIVATE lumora_ai lumora_test_support)
gtest_discover_tests(ai_crosscheck_test)
