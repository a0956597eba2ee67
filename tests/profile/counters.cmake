# The real-time counters and the statistics queue's sending, against a stand-in backend.
vexa_add_test(test_profile_counters
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/counter_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/statistics_send_test.cpp
  LIBS vexa_profile vexa_net vexa_services vexa_config vexa_host PkgConfig::HTTPLIB)
target_include_directories(test_profile_counters PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/tests/net)
