# Makes a manual page: scdoc turns SOURCE into roff at PAGE, and gzip compresses that into PAGE.gz without
# a name or a time, so the same page gives the same bytes. Run with cmake -P, given SCDOC, SOURCE and PAGE.
execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_FILE ${PAGE} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "scdoc could not make ${PAGE} from ${SOURCE}")
endif()
execute_process(COMMAND gzip -9nc ${PAGE} OUTPUT_FILE ${PAGE}.gz RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress ${PAGE}")
endif()
