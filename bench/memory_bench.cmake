# The bare Qt dialog the memory benchmark measures the window against
# (bench/run_memory_bench.py): the main window's template alone.
add_executable(lumora-bare-table-dialog ${CMAKE_CURRENT_LIST_DIR}/bare_table_dialog.cpp)
target_link_libraries(lumora-bare-table-dialog PRIVATE lumora_qt_ui lumora_warnings)

# The same controls in plain Qt, with none of the program's code: what the
# window costs beyond Qt itself.
add_executable(lumora-bare-qt-dialog ${CMAKE_CURRENT_LIST_DIR}/bare_qt_dialog.cpp)
target_link_libraries(lumora-bare-qt-dialog PRIVATE Qt6::Widgets lumora_warnings)
