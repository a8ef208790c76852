# One bounded fuzzing run for ctest. The seeds are copied to a scratch corpus in the build tree
# first, so what the run learns never grows the committed corpus. A failing input is kept in its
# artifacts folder as crash-*, leak-* or timeout-* and named in the output; each run starts afresh.
foreach(variable FUZZER SEEDS WORK_DIR SECONDS)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "run_fuzzer.cmake: ${variable} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/corpus ${WORK_DIR}/artifacts)
file(GLOB seeds ${SEEDS}/*)
file(COPY ${seeds} DESTINATION ${WORK_DIR}/corpus)

set(dictionary_option "")
if(DEFINED DICTIONARY)
    set(dictionary_option -dict=${DICTIONARY})
endif()

execute_process(
    COMMAND ${FUZZER}
        -max_total_time=${SECONDS}
        -timeout=10
        ${dictionary_option}
        -print_final_stats=1
        -artifact_prefix=${WORK_DIR}/artifacts/
        ${WORK_DIR}/corpus
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${status}); its reproducer is in ${WORK_DIR}/artifacts")
endif()
