# Copies the interface build SOURCE to DESTINATION and adds REPORT_SCRIPT to its start page as
# the first script of <head>, so both benchmarked programs report the same load event.
file(REMOVE_RECURSE ${DESTINATION})
file(COPY ${SOURCE}/ DESTINATION ${DESTINATION})
get_filename_component(script_name ${REPORT_SCRIPT} NAME)
file(COPY ${REPORT_SCRIPT} DESTINATION ${DESTINATION})
file(READ ${DESTINATION}/index.html page)
string(REPLACE "<head>" "<head><script src=\"/${script_name}\"></script>" page "${page}")
file(WRITE ${DESTINATION}/index.html "${page}")
