# The search's fast path: line-score tables and incrementally kept cell values.
target_sources(lumora_ai PRIVATE ${CMAKE_CURRENT_LIST_DIR}/patterns.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/incremental.cpp)
