# Read by ctest after the discovered tests are defined. The longest tests start first: in a run
# with many jobs the others fill the time beside them, and the run does not end waiting on one
# long test that happened to start late (a fresh checkout has no timings of its own yet).
foreach(t HelpBook.TheHelpWindowFollowsEveryLinkToAPage
          HelpExamples.EveryRegisteredKindIsShownOnSomePage
          HelpExamples.EveryMarkedExampleGivesWhatItsPageShows
          HelpBook.EveryLinkAndPictureLeadsToSomethingThatExists
          ModalWindows.OneClickActsOnceWhileThePumpTurnsWithNothingNew
          ModalWindows.QuitEndsTheWindowAtOnceAndQuitsThroughTheUnsavedChangesQuestion)
  set_tests_properties(${t} PROPERTIES COST 1000)
endforeach()
