-- The rights of the score service's account beyond the game's
-- (server/game-account.sql, applied to it first): it records the
-- submissions that arrive together with SUBMIT_BATCH, which also answers
-- which of them were already recorded. Run it in the highscore schema as an
-- administrator, after replacing 'brolm_service'@'localhost' by the
-- account's host part if it differs.

GRANT EXECUTE ON PROCEDURE SUBMIT_BATCH TO 'brolm_service'@'localhost';
-- It asks whether a submission is recorded before it plays the replay, and
-- its rankings read the verified tables, where only it writes.
GRANT EXECUTE ON FUNCTION SUBMISSION_STATE TO 'brolm_service'@'localhost';
GRANT SELECT (name, score, time, block3h, day, week, month) ON verified_novicev
  TO 'brolm_service'@'localhost';
GRANT SELECT (name, score, time, block3h, day, week, month) ON verified_amateurv
  TO 'brolm_service'@'localhost';
GRANT SELECT (name, score, time, block3h, day, week, month) ON verified_professionalv
  TO 'brolm_service'@'localhost';
