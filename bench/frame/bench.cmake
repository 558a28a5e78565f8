# The frame probe, preloaded into the game by measure.sh beside it (no benchmark program of its own).
add_library(frame_probe MODULE ${CMAKE_CURRENT_LIST_DIR}/FrameProbe.c)
set_target_properties(frame_probe PROPERTIES C_VISIBILITY_PRESET hidden LIBRARY_OUTPUT_DIRECTORY
                                                                       ${CMAKE_BINARY_DIR}/bin)
target_link_libraries(frame_probe PRIVATE ${CMAKE_DL_LIBS})
