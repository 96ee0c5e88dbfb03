# Redraws the icon with scripts/make-icon into OUT and compares it with the committed files,
# so a change to the drawing cannot be committed without its outputs.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${SOURCE}/scripts/make-icon ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "scripts/make-icon failed: ${result}")
endif()
foreach(name sitomer.ico sitomer.png sitomer-128.png)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                            ${OUT}/${name} ${SOURCE}/resources/${name}
                    RESULT_VARIABLE differs)
    if(differs)
        message(SEND_ERROR "resources/${name} differs from what scripts/make-icon draws; run it")
    endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
