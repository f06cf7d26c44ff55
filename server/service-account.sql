-- The rights of the score service's account beyond the game's
-- (server/game-account.sql, applied to it first): it records the
-- submissions that arrive together with SUBMIT_BATCH, which also answers
-- which of them were already recorded. Run it in the highscore schema as an
-- administrator, after replacing 'brolm_service'@'localhost' by the
-- account's host part if it differs.

GRANT EXECUTE ON PROCEDURE SUBMIT_BATCH TO 'brolm_service'@'localhost';
