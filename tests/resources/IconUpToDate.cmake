# Renders the icons' drawings with scripts/make-icon into OUT and compares the result with the
# committed files, so a change to the drawing cannot be committed without its renderings, and
# no stale size stays.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${SOURCE}/scripts/make-icon ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "scripts/make-icon failed: ${result}")
endif()
file(GLOB drawn RELATIVE ${OUT} ${OUT}/sitomer.ico ${OUT}/icons/* ${OUT}/planner/icons/*)
# The drawings themselves (scalable.svg) are what make-icon reads.
file(GLOB committed RELATIVE ${SOURCE}/resources ${SOURCE}/resources/icons/*.png
     ${SOURCE}/resources/planner/icons/*.png)
list(APPEND committed sitomer.ico)
list(SORT drawn)
list(SORT committed)
if(NOT drawn STREQUAL committed)
    message(SEND_ERROR "resources/ holds ${committed}, scripts/make-icon renders ${drawn}")
endif()
foreach(name IN LISTS drawn)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                            ${OUT}/${name} ${SOURCE}/resources/${name}
                    RESULT_VARIABLE differs)
    if(differs)
        message(SEND_ERROR "resources/${name} differs from what scripts/make-icon renders; run it")
    endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
