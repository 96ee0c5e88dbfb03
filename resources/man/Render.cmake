# Renders one scdoc page to roff: cmake -DSCDOC=... -DSOURCE=page.scd -DPAGE=page.1 -P Render.cmake
# A page with tables starts with the preprocessor line '\" t, so that man runs tbl on it:
# scdoc writes tables but not that line.
execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_VARIABLE roff RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
if(roff MATCHES "\n\\.TS")
    string(PREPEND roff "'\\\" t\n")
endif()
file(WRITE ${PAGE} "${roff}")
