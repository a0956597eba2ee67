# The economy: PlayerManager, the statistics records and their text, StatisticsManager.
vexa_add_test(test_profile_economy
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/statistics_text_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/statistics_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/player_manager_test.cpp
  LIBS vexa_profile vexa_services vexa_config vexa_host)
